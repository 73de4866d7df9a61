using System;
using System.Drawing;
using System.Collections;
using System.ComponentModel;
using System.Windows.Forms;
using System.Data;

namespace {{Namespace}}
{
	/// <summary>
	/// Summary description for {{ClassName}}.
	/// </summary>
{{#if PartialClass = 'TRUE'}}
	public partial class {{ClassName}} : {{#if AncestorName = '<NONE>'}}System.Windows.Forms.Form{{#else}}{{AncestorName}}{{/if}}
	{
		public {{ClassName}}()
		{
			//
			// Required for Windows Form Designer support
			//
			InitializeComponent();

			//
			// TODO: Add any constructor code after InitializeComponent call
			//
		}
{{#else}}
	public class {{ClassName}} : {{#if AncestorName = '<NONE>'}}System.Windows.Forms.Form{{#else}}{{AncestorName}}{{/if}}
	{
		/// <summary>
		/// Required designer variable.
		/// </summary>
		private System.ComponentModel.Container components = null;

		public {{ClassName}}()
		{
			//
			// Required for Windows Form Designer support
			//
			InitializeComponent();

			//
			// TODO: Add any constructor code after InitializeComponent call
			//
		}

		/// <summary>
		/// Clean up any resources being used.
		/// </summary>
		protected override void Dispose( bool disposing )
		{
			if( disposing )
			{
				if (components != null)
				{
					components.Dispose();
				}
			}
			base.Dispose( disposing );
		}

		#region Windows Form Designer generated code
		/// <summary>
		/// Required method for Designer support - do not modify
		/// the contents of this method with the code editor.
		/// </summary>
		private void InitializeComponent()
		{
			this.components = new System.ComponentModel.Container();
			this.Size = new System.Drawing.Size(300,300);
			this.Text = "{{ClassName}}";
		}
		#endregion
{{/if}}
{{#if MainEntry = 'TRUE'}}

		/// <summary>
		/// The main entry point for the application.
		/// </summary>
		[STAThread]
		static void Main()
		{
			Application.Run(new {{ClassName}}());
		}
{{/if}}
	}
}
